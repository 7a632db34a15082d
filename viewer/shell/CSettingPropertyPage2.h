// The footer page "フッタ" of the page setup sheet: the header page on the
// footer's section, whose default vertical offset is 2.
#pragma once

#include "viewer/shell/CSettingPropertyPage1.h"

class CSettingPropertyPage2 : public CSettingPropertyPage1 {
public:
    explicit CSettingPropertyPage2(const IProfile *factory, QWidget *parent = nullptr);
};
