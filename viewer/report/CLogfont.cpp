/*
 * Fills a font description with the viewer's defaults and leaves comparison to the base's sameAs.
 */
#include "viewer/report/CLogfont.h"

#include <string>

#include "platform/sjis/Sjis.h"

namespace {

const std::string &defaultFace()
{
    // Converted on first use and kept; being local, it is ready even for fonts constructed during
    // static initialisation.
    static const std::string face = platform::sjis::fromUtf8("ＭＳ 明朝");
    return face;
}

}

CLogfont::CLogfont()
{
    using namespace platform::dc;
    height = 10;
    width = 0;
    escapement = 0;
    orientation = 0;
    weight = FW_NORMAL;
    italic = 0;
    underline = 0;
    strikeOut = 0;
    charSet = DEFAULT_CHARSET;
    outPrecision = OUT_DEFAULT_PRECIS;
    clipPrecision = CLIP_LH_ANGLES;
    quality = PROOF_QUALITY;
    pitchAndFamily = 0;
    setFaceName(defaultFace());
}

CLogfont::~CLogfont() = default;

bool CLogfont::operator==(const platform::dc::LogFont &other) const
{
    return sameAs(other);
}
