#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

class QPushButton;

// Stands in for the onboarding flow until it is built: one button that completes onboarding, so the
// main window can be reached.
class MacOnboardingView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacOnboardingView)

public:
    explicit MacOnboardingView(QWidget *parent = nullptr);

    // The QR code of the phone app's store page; none until the onboarding's ready page brings it.
    static std::optional<QImage> appStoreQR();

    QPushButton *continueButton() const { return m_continueButton; }

private:
    QPushButton *m_continueButton;
};
