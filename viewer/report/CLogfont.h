// The font description of a character format: a LOGFONT with the viewer's
// defaults.
#pragma once

#include "platform/dc/LogFont.h"

class CLogfont : public platform::dc::LogFont {
public:
    // Height 10, weight 400, DEFAULT_CHARSET, CLIP_LH_ANGLES, PROOF_QUALITY,
    // face "ＭＳ 明朝"; everything else 0.
    CLogfont();
    CLogfont(const CLogfont &) = default;
    CLogfont &operator=(const CLogfont &) = default;
    virtual ~CLogfont();

    // The same object, or every numeric field and the face name equal.
    bool operator==(const platform::dc::LogFont &other) const;
    // The same between two character fonts, so that a == b has one best
    // candidate among the reversed ones.
    bool operator==(const CLogfont &other) const { return *this == static_cast<const platform::dc::LogFont &>(other); }
};
