#pragma once

#include <QSize>

#include "TamsoMac/Components/Sheet.h"

class RoundSymbolButton;
class MacPermissionsStepView;
class TamsoAnimatedBackground;

// The permission step again, for a user past onboarding: the settings open it as a sheet over the
// backdrop in the colours of the user's aura. "continue", "skip for now", the back button and Escape
// all close it; each opening gets a fresh step that reads the permissions anew.
class MacPermissionsSheet final : public Sheet
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacPermissionsSheet)

public:
    static constexpr QSize size {560, 620};

    explicit MacPermissionsSheet(QWidget *parent = nullptr);

    MacPermissionsStepView *step() const { return m_step; }
    RoundSymbolButton *backButton() const { return m_back; }
    TamsoAnimatedBackground *background() const { return m_background; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TamsoAnimatedBackground *m_background;
    MacPermissionsStepView *m_step;
    RoundSymbolButton *m_back;
};
