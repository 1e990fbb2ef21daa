#pragma once

// What the usage tracker needs of the usage reporter: every second credited to a tracked app or site
// (the reporter decides whether an account is linked and which slot the seconds belong to).
//
// The usage reporter (MacUsageReporter) answers through current(). Tests install a recorder with
// setCurrent().
class SocialSecondsReporter
{
public:
    virtual ~SocialSecondsReporter() = default;

    virtual void add(double seconds) = 0;

    static SocialSecondsReporter &current();
    // Not owned; nullptr restores the default.
    static void setCurrent(SocialSecondsReporter *reporter);
};
