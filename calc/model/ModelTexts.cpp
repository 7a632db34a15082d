#include "calc/model/ModelTexts.h"

#include "platform/sjis/Sjis.h"

namespace modeltexts {

const std::string &caption()
{
    static const std::string s = platform::sjis::fromUtf8(u8"Marlo");
    return s;
}

const std::string &newerFormat()
{
    static const std::string s = platform::sjis::fromUtf8(u8"このファイルは新しいバージョンで作成されました。\n読み込みを中止します。");
    return s;
}

const std::string &frontWaterAboveBody()
{
    static const std::string s = platform::sjis::fromUtf8(u8"前面水位が躯体高を超えています。");
    return s;
}

const std::string &frontWaterAboveWall()
{
    static const std::string s = platform::sjis::fromUtf8(u8"前面水位が胸壁高を超えています。");
    return s;
}

const std::string &backWaterAboveFill()
{
    static const std::string s = platform::sjis::fromUtf8(u8"背面水位が盛土高を超えています。");
    return s;
}

}
