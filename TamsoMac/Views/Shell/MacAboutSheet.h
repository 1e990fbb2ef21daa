#pragma once

#include "TamsoMac/Views/Shell/AuraSheetFrame.h"

class MacDayStreakManager;
class PlainButton;
class SymbolView;
class PlainLabel;

// What tamso is and how it works: a few paragraphs, the feature list, a link to the product web
// site and the running version, tinted by the user's aura.
class MacAboutSheet final : public AuraSheetFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacAboutSheet)

public:
    explicit MacAboutSheet(MacDayStreakManager *streakManager, QWidget *parent = nullptr);

    // "tamso for Linux " and the running version.
    static QString versionLine();

    PlainButton *moreInfoButton() const { return m_moreInfo; }
    QList<SymbolView *> featureSymbols() const { return m_symbols; }

protected:
    void auraChanged() override;

private:
    PlainButton *m_moreInfo;
    QList<SymbolView *> m_symbols;
};
