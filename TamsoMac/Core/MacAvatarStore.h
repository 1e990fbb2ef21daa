#pragma once

#include <QHash>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <optional>

#include "TamsoMac/Models/MacAvatarFrame.h"

// The one place that gives the avatar image for an expression: the linked phone account's frames when
// there are any, otherwise a cell of the built-in preset sheet the user chose. Also lists the presets
// and gives a thumbnail of each for the avatar picker.
class MacAvatarStore final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacAvatarStore)

public:
    MacAvatarStore();
    static MacAvatarStore *shared();

    // Sorted ids of the sheets in the bundle's "AvatarPresets" folder, read once.
    const QStringList &presetIds() const { return m_presetIds; }

    // The chosen preset, as stored; it stays a choice even when its sheet is gone.
    std::optional<QString> selectedPresetId() const { return m_selectedPresetId; }
    // Stores the choice under "TamsoMac_AvatarPreset" (none removes it) and drops the cut cells.
    void setSelectedPresetId(const std::optional<QString> &presetId);

    const QMap<MacAvatarFrame, QImage> &linkedFrames() const { return m_linkedFrames; }
    // Written by the account mirror with the linked account's frames; emptied when the link ends.
    void setLinkedFrames(const QMap<MacAvatarFrame, QImage> &frames);

    // A null image when there is nothing to show; views then draw their own fallback.
    QImage image(MacAvatarFrame frame);
    // The bigJoy cell of a preset's sheet, or a null image.
    QImage thumbnail(const QString &presetId);

    static inline const QString presetKey = QStringLiteral("TamsoMac_AvatarPreset");

signals:
    void selectedPresetIdChanged();
    void linkedFramesChanged();

private:
    std::optional<QString> sheetURL(const QString &presetId) const;
    QImage loadSheet(const QString &presetId) const;
    static QImage slice(const QImage &sheet, MacAvatarFrame frame);

    std::optional<QString> m_selectedPresetId;
    QMap<MacAvatarFrame, QImage> m_linkedFrames;
    QStringList m_presetIds;
    QMap<MacAvatarFrame, QImage> m_selectedFrames;
    QHash<QString, QImage> m_thumbnails;
};
