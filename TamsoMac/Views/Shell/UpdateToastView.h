#pragma once

#include <QPointer>
#include <QWidget>

#include "TamsoMac/Core/UpdateToastModel.h"

class ActivitySpinner;
class PlainButton;
class SymbolView;
class PlainLabel;
class UpdateProgressBar;

// The update toast's content, 340 × 96: the stage's symbol (or a spinner), its title and subtitle, a
// progress bar while downloading, and "update" / "later" beside a found release, on a dark glass
// card. It follows the model.
class UpdateToastView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateToastView)

public:
    explicit UpdateToastView(UpdateToastModel *model, QWidget *parent = nullptr);

    const UpdateToastModel::Content &shownContent() const { return m_content; }
    PlainButton *updateButton() const { return m_updateButton; }
    PlainButton *laterButton() const { return m_laterButton; }

private:
    void refresh();

    QPointer<UpdateToastModel> m_model;
    UpdateToastModel::Content m_content;
    SymbolView *m_symbol;
    ActivitySpinner *m_spinner;
    PlainLabel *m_title;
    PlainLabel *m_subtitle;
    UpdateProgressBar *m_progress;
    QWidget *m_buttons;
    PlainButton *m_updateButton;
    PlainButton *m_laterButton;
};
