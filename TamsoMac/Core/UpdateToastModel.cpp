#include "TamsoMac/Core/UpdateToastModel.h"

#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/TextFormat.h"

UpdateToastModel::UpdateToastModel(QObject *parent)
    : QObject(parent)
{
}

UpdateToastModel::Content UpdateToastModel::content(const UpdateToastState &state)
{
    using Kind = UpdateToastState::Kind;
    Content c;
    switch (state.kind()) {
    case Kind::available:
        c.symbol = QStringLiteral("arrow.down.circle.fill");
        c.symbolColor = AppColors::brandPrimary();
        c.title = tamsoText(QStringLiteral("update available"));
        c.subtitle = tamsoText(QStringLiteral("tamso %@ is ready to install"), state.version());
        c.showsButtons = true;
        break;
    case Kind::downloading:
        c.title = tamsoText(QStringLiteral("downloading update…"));
        c.showsProgress = true;
        c.progress = state.progress();
        break;
    case Kind::checking:
        c.title = tamsoText(QStringLiteral("checking for updates…"));
        break;
    case Kind::installing:
        c.title = tamsoText(QStringLiteral("installing update…"));
        c.subtitle = tamsoText(QStringLiteral("tamso will restart in a moment"));
        break;
    case Kind::upToDate:
        c.symbol = QStringLiteral("checkmark.circle.fill");
        c.symbolColor = AppColors::brandPrimary();
        c.title = tamsoText(QStringLiteral("you're up to date"));
        break;
    case Kind::error:
        c.symbol = QStringLiteral("exclamationmark.triangle.fill");
        c.symbolSize = 20;
        c.symbolColor = AppColors::systemYellow();
        c.title = tamsoText(QStringLiteral("update failed — try again later"));
        break;
    case Kind::waitingForSession:
        c.symbol = QStringLiteral("hourglass");
        c.symbolSize = 20;
        c.symbolColor = AppColors::brandPrimary();
        c.title = tamsoText(QStringLiteral("update ready"));
        c.subtitle = tamsoText(QStringLiteral("it installs when your hard session ends"));
        break;
    case Kind::managedElsewhere:
        c.symbol = QStringLiteral("info.circle.fill");
        c.symbolSize = 20;
        c.symbolColor = AppColors::brandPrimary();
        c.title = tamsoText(QStringLiteral("updates are managed elsewhere"));
        c.subtitle = tamsoText(QStringLiteral("update tamso where you installed it from"));
        break;
    }
    return c;
}

void UpdateToastModel::setState(const UpdateToastState &state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}

void UpdateToastModel::triggerUpdate()
{
    // A copy: the action may replace the model's actions while it runs.
    if (const Action action = m_onUpdate)
        action();
}

void UpdateToastModel::triggerDismiss()
{
    if (const Action action = m_onDismiss)
        action();
}
