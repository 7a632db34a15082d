/*
 * Builds the header page with its footer flag set to true.
 */
#include "viewer/shell/CSettingPropertyPage2.h"

CSettingPropertyPage2::CSettingPropertyPage2(const IProfile *factory, QWidget *parent)
    : CSettingPropertyPage1(true, factory, parent)
{
}
