#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

#include "platform/InstalledApplication.h"

class MacCountUpText;
class MacPaintedButton;
class QLineEdit;
class QVBoxLayout;

// The page on which the user picks the tracked ("social") apps and sites: both lists with a mark
// each, a search over them that also offers to track a typed site, a count of what is tracked, and
// the confirmation, which needs at least three. Every mark is stored in the shared selection at once;
// the confirmation itself writes nothing.
class MacTrackedAppsPicker final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacTrackedAppsPicker)

public:
    static constexpr int minimumPicks = 3;
    static constexpr int rowHeight = 40;

    // Installed apps whose id is tracked (each id once) plus every tracked site, listed or not.
    static int pickedCount(const QList<InstalledApplication> &apps, const QSet<QString> &bundleIds,
                           const QSet<QString> &domains);
    // The apps whose name contains the search (any case), in their order; all of them for no search.
    static QList<InstalledApplication> filteredApps(const QList<InstalledApplication> &apps, const QString &search);
    // The built-in and the user's sites, sorted, that contain the search (any case).
    static QStringList filteredDomains(const QSet<QString> &customDomains, const QString &search);
    // The site the search names when it is a new one: neither built in nor added before.
    static std::optional<QString> addableDomain(const QString &search, const QSet<QString> &customDomains);

    // apps in the order to show them; onConfirm runs for the confirmation control.
    MacTrackedAppsPicker(QList<InstalledApplication> apps, std::function<void()> onConfirm, QWidget *parent = nullptr);

    int pickedCount() const;
    QString search() const;
    void setSearch(const QString &search);

    QLineEdit *searchField() const { return m_search; }
    MacCountUpText *counter() const { return m_counter; }
    MacPaintedButton *confirmButton() const { return m_confirm; }
    // The list's rows, top to bottom: "domain:<site>", "add:<site>", "app:<id>"; headings are "section:websites"
    // and "section:apps".
    QStringList listedRows() const;
    MacPaintedButton *row(const QString &name) const;

private:
    void rebuildList();
    void refreshMarks();

    QList<InstalledApplication> m_apps;
    std::function<void()> m_onConfirm;
    MacCountUpText *m_counter;
    MacPaintedButton *m_confirm;
    QLineEdit *m_search;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QStringList m_rowNames;
};
