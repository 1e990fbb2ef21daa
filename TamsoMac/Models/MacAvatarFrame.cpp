#include "TamsoMac/Models/MacAvatarFrame.h"

int rawValue(MacAvatarFrame frame)
{
    return static_cast<int>(frame);
}

std::optional<MacAvatarFrame> macAvatarFrameFromRawValue(int rawValue)
{
    if (rawValue < 0 || rawValue > 3)
        return std::nullopt;
    return static_cast<MacAvatarFrame>(rawValue);
}

const QList<MacAvatarFrame> &allMacAvatarFrames()
{
    static const QList<MacAvatarFrame> frames = {MacAvatarFrame::bigJoy, MacAvatarFrame::mildHappy,
                                                 MacAvatarFrame::mildSad, MacAvatarFrame::deepSad};
    return frames;
}
