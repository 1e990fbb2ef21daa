#include "TamsoMac/Core/MacAvatarStore.h"

#include <QDir>
#include <QImageReader>

#include <algorithm>

#include "TamsoMac/Helpers/Bundle.h"
#include "platform/SharedInstances.h"
#include "platform/UserDefaults.h"

namespace {

const QString kFolder = QStringLiteral("AvatarPresets");
const QString kExtension = QStringLiteral("png");

QStringList listPresets()
{
    const auto folder = Bundle::tamso().url(kFolder);
    if (!folder)
        return {};
    const QString suffix = QLatin1Char('.') + kExtension;
    QStringList ids;
    const QStringList entries
        = QDir(*folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        // Exactly ".png": a sheet written "x.PNG" is not a preset.
        if (entry.size() > suffix.size() && entry.endsWith(suffix, Qt::CaseSensitive))
            ids.append(entry.chopped(suffix.size()));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

MacAvatarStore::MacAvatarStore()
    : m_selectedPresetId(UserDefaults::standard()->string(presetKey, QStringLiteral("no preset")))
    , m_presetIds(listPresets())
{
}

MacAvatarStore *MacAvatarStore::shared()
{
    return SharedInstances::get<MacAvatarStore>();
}

void MacAvatarStore::setSelectedPresetId(const std::optional<QString> &presetId)
{
    m_selectedPresetId = presetId;
    if (presetId)
        UserDefaults::standard()->set(presetKey, *presetId);
    else
        UserDefaults::standard()->remove(presetKey);
    // Dropped before anyone hears of the change, so a view redrawing at once reads the new sheet.
    m_selectedFrames.clear();
    emit selectedPresetIdChanged();
}

void MacAvatarStore::setLinkedFrames(const QMap<MacAvatarFrame, QImage> &frames)
{
    m_linkedFrames = frames;
    emit linkedFramesChanged();
}

QImage MacAvatarStore::image(MacAvatarFrame frame)
{
    if (const auto linked = m_linkedFrames.constFind(frame); linked != m_linkedFrames.constEnd())
        return *linked;
    if (!m_selectedPresetId)
        return {};
    if (const auto cached = m_selectedFrames.constFind(frame); cached != m_selectedFrames.constEnd())
        return *cached;
    const QImage sheet = loadSheet(*m_selectedPresetId);
    if (sheet.isNull())
        return {};
    const QImage cell = slice(sheet, frame);
    if (!cell.isNull())
        m_selectedFrames.insert(frame, cell);
    return cell;
}

QImage MacAvatarStore::thumbnail(const QString &presetId)
{
    if (const auto cached = m_thumbnails.constFind(presetId); cached != m_thumbnails.constEnd())
        return *cached;
    const QImage sheet = loadSheet(presetId);
    if (sheet.isNull())
        return {};
    const QImage cell = slice(sheet, MacAvatarFrame::bigJoy);
    if (cell.isNull())
        return {};
    m_thumbnails.insert(presetId, cell);
    return cell;
}

std::optional<QString> MacAvatarStore::sheetURL(const QString &presetId) const
{
    // The stored choice is text from the defaults file; only the ids found in the bundle become a path.
    if (!m_presetIds.contains(presetId))
        return std::nullopt;
    const Bundle &bundle = Bundle::tamso();
    if (auto found = bundle.url(kFolder + QLatin1Char('/') + presetId, kExtension))
        return found;
    return bundle.url(presetId, kExtension, kFolder);
}

QImage MacAvatarStore::loadSheet(const QString &presetId) const
{
    const auto path = sheetURL(presetId);
    if (!path)
        return {};
    QImageReader reader(*path, "png");
    return reader.read();
}

QImage MacAvatarStore::slice(const QImage &sheet, MacAvatarFrame frame)
{
    // Whole pixels: an odd last column or row is never shown.
    const int cellWidth = sheet.width() / 2;
    const int cellHeight = sheet.height() / 2;
    if (cellWidth <= 0 || cellHeight <= 0)
        return {};
    const int raw = rawValue(frame);
    QImage cell = sheet.copy((raw % 2) * cellWidth, (raw / 2) * cellHeight, cellWidth, cellHeight);
    cell.setDevicePixelRatio(1.0);
    return cell;
}
