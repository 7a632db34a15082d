#include "calc/model/ModelTexts.h"

#include "platform/sjis/Sjis.h"

namespace modeltexts {

namespace {
const std::string &cp932(const char8_t *utf8, std::string &slot)
{
    if (slot.empty())
        slot = platform::sjis::fromUtf8(utf8);
    return slot;
}
}

const std::string &caption()
{
    static std::string s;
    return cp932(u8"Marlo", s);
}

const std::string &newerFormat()
{
    static std::string s;
    return cp932(u8"このファイルは新しいバージョンで作成されました。\n読み込みを中止します。", s);
}

const std::string &frontWaterAboveBody()
{
    static std::string s;
    return cp932(u8"前面水位が躯体高を超えています。", s);
}

const std::string &frontWaterAboveWall()
{
    static std::string s;
    return cp932(u8"前面水位が胸壁高を超えています。", s);
}

const std::string &backWaterAboveFill()
{
    static std::string s;
    return cp932(u8"背面水位が盛土高を超えています。", s);
}

}
