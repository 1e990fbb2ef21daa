#pragma once

// What the usage tracker needs of the shield: a re-check of the shield's stay condition right after
// each debounced browser-tab poll, so a site's shield falls as soon as the tab has moved on.
//
// The shield manager answers through current(); until it is wired in, a stand-in does nothing.
// Tests install a recorder with setCurrent().
class ShieldStayChecker
{
public:
    virtual ~ShieldStayChecker() = default;

    // Dismisses the shield on screen when its stay condition no longer holds.
    virtual void checkStayCondition() = 0;

    static ShieldStayChecker &current();
    // Not owned; nullptr restores the default.
    static void setCurrent(ShieldStayChecker *checker);
};
