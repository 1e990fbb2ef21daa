#pragma once

#include <QWidget>

// The rounded panels of the summary sheets, tinted with the aura colour of the moment each time they
// are drawn: the hero card (an aura outline, no fill), the feedback card (an aura wash) and the
// progress card (a faint fill with a light aura outline).
class SummaryPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SummaryPanel)

public:
    enum class Kind { hero, feedback, progress };

    explicit SummaryPanel(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
};
