/*
 * Hands out fixed message texts, each converted from UTF-8 to CP932 on the first call and kept for
 * later ones.
 */
#include "calc/model/DocumentTexts.h"

#include "platform/sjis/Sjis.h"

namespace documenttexts {

const std::string &unitSystemChanged()
{
    static const std::string s =
        platform::sjis::fromUtf8(u8"単位系に関わるデータをクリアしました。\n\n入力データを確認し、再計算してください。");
    return s;
}

const std::string &untitled()
{
    static const std::string s = platform::sjis::fromUtf8(u8"新規");
    return s;
}

const std::string &openFailed()
{
    // The caller has to supply one string argument for the %s when formatting.
    static const std::string s =
        platform::sjis::fromUtf8(u8"%s を開けませんでした。\nファイルが壊れているか、読み込めません。");
    return s;
}

const std::string &saveFailed()
{
    static const std::string s = platform::sjis::fromUtf8(u8"%s を保存できませんでした。");
    return s;
}

}
