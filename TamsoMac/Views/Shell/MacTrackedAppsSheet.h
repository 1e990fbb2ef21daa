#pragma once

#include <QSet>
#include <QWidget>

#include <optional>

#include "platform/InstalledApplication.h"

class QAbstractButton;
class QLineEdit;
class QVBoxLayout;
class Sheet;
class TamsoAnimatedBackground;
class PlainLabel;

// The editor of which apps and sites count as social time. It edits the shared selection in place,
// every tap stored at once, behind a warning that a change voids today's tokens. It closes (done or
// Escape) only with at least three entries picked. "pickerChangedOnDate" records a change from the
// moment the selection first differs from the one the sheet opened with, so quitting with the sheet
// open cannot keep a new selection without voiding the day's claim; a selection put back as it was
// leaves the earlier record.
class MacTrackedAppsSheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacTrackedAppsSheet)

public:
    static inline const QString pickerChangedOnDateKey = QStringLiteral("pickerChangedOnDate");
    static constexpr int minimumPicked = 3;

    explicit MacTrackedAppsSheet(QWidget *parent = nullptr);
    ~MacTrackedAppsSheet() override;

    // The sheet that presents the editor, closed only through the editor's own controls.
    static Sheet *makeSheet(const QSize &size);

    // Suggested social apps first, then by lower-cased name; equal keys keep their order.
    static QList<InstalledApplication> orderedApps(QList<InstalledApplication> apps);
    // Listed apps that are tracked, plus every tracked site.
    static int pickedCount(const QList<InstalledApplication> &apps, const QSet<QString> &bundleIds,
                           const QSet<QString> &domains);
    // Apps whose name holds the text, in any letter case; all while the text is empty.
    static QList<InstalledApplication> filteredApps(const QList<InstalledApplication> &apps, const QString &search);
    // The built-in and the user's own sites, sorted, those holding the text while it is not empty.
    static QStringList filteredDomains(const QSet<QString> &customDomains, const QString &search);
    // The site the typed text names, when it is one and not yet listed.
    static std::optional<QString> addableDomain(const QString &search, const QSet<QString> &customDomains);

    bool isWarningShown() const;
    int pickedCount() const;
    const QList<InstalledApplication> &apps() const { return m_apps; }
    QLineEdit *searchField() const { return m_search; }
    QAbstractButton *doneButton() const { return m_done; }
    QAbstractButton *continueButton() const { return m_continue; }
    QAbstractButton *cancelButton() const { return m_cancel; }
    PlainLabel *countLine() const { return m_countLine; }
    // The row of a site or an app ("youtube.com", a bundle id), or the add row ("+" and the site).
    QAbstractButton *row(const QString &key) const;
    QAbstractButton *addRow() const { return m_addRow; }
    QStringList listedDomains() const;
    QStringList listedBundleIds() const;

    // Runs done: records a change and closes, while enough is picked.
    void finish();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void appear();
    void selectionChanged();
    bool changedSinceOpening() const;
    void recordClose();
    void refreshHeader();
    void rebuildList();
    void closeSheet();

    TamsoAnimatedBackground *m_background;
    QWidget *m_editor;
    QWidget *m_warning;
    QAbstractButton *m_done;
    QAbstractButton *m_continue;
    QAbstractButton *m_cancel;
    PlainLabel *m_countLine;
    QLineEdit *m_search;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listHolder;
    QList<QAbstractButton *> m_rows;
    QAbstractButton *m_addRow = nullptr;

    QList<InstalledApplication> m_apps;
    bool m_appeared = false;
    QSet<QString> m_openBundleIds;
    QSet<QString> m_openDomains;
    // "pickerChangedOnDate" as it was when the sheet opened, put back when a change is undone.
    std::optional<QVariant> m_openChangedOnDate;
    bool m_recorded = false;
};
