#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "TamsoMac/Core/UpdateToastState.h"

// What the update toast shows and what its two buttons do. The controller sets it; the toast's view
// observes it.
class UpdateToastModel final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateToastModel)

public:
    using Action = std::function<void()>;

    // The look of a state: a symbol or a spinner, a title, an optional subtitle, and what lies below
    // the text (a progress bar) or beside it (the two buttons).
    struct Content
    {
        // Empty: a small spinning indicator instead of a symbol.
        QString symbol;
        qreal symbolSize = 22;
        QColor symbolColor;
        QString title;
        QString subtitle;
        bool showsProgress = false;
        // The bar's value; none for an indeterminate bar.
        std::optional<double> progress;
        bool showsButtons = false;

        bool operator==(const Content &other) const = default;
    };

    explicit UpdateToastModel(QObject *parent = nullptr);

    static Content content(const UpdateToastState &state);

    UpdateToastState state() const { return m_state; }
    void setState(const UpdateToastState &state);

    // The "update" button's action and the "later" button's (which also closes the toast); either
    // may be empty.
    const Action &onUpdate() const { return m_onUpdate; }
    void setOnUpdate(Action action) { m_onUpdate = std::move(action); }
    const Action &onDismiss() const { return m_onDismiss; }
    void setOnDismiss(Action action) { m_onDismiss = std::move(action); }

    // What the buttons call; an empty action does nothing.
    void triggerUpdate();
    void triggerDismiss();

signals:
    void stateChanged();

private:
    UpdateToastState m_state = UpdateToastState::checking();
    Action m_onUpdate;
    Action m_onDismiss;
};
