#pragma once

#include <QColor>

#include "TamsoMac/Models/SoftSessionSummary.h"
#include "TamsoMac/Views/Focus/SessionSummarySheet.h"

// The recap of an ended soft session: how long it protected the user, the opens and what they cost,
// a word on how it went, and how the price climbed.
class MacSoftSessionSummarySheet final : public SessionSummarySheet
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacSoftSessionSummarySheet)

public:
    static const QColor softGlowColor;

    struct Feedback
    {
        QString emoji;
        QString text;

        bool operator==(const Feedback &other) const = default;
    };
    // The glyph and the word for a number of opens.
    static Feedback feedbackMessage(qint64 opensToday);
    // "200 → 600 tokens (2 opens)".
    static QString costEscalationBody(const SoftSessionSummary &summary);

    MacSoftSessionSummarySheet(const SoftSessionSummary &summary, std::function<void()> onClose,
                               QWidget *parent = nullptr);

    const SoftSessionSummary &summary() const { return m_summary; }
    // The length shows from one minute on; the cost row from the first open on.
    bool showsDuration() const { return m_summary.sessionMinutes >= 1; }
    bool showsDetails() const { return m_summary.opensToday >= 1; }

private:
    SoftSessionSummary m_summary;
};
