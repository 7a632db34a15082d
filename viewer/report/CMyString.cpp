/*
 * Decides in one pass over the bytes whether a cell text reads as a number.
 */
#include "viewer/report/CMyString.h"

CMyString::~CMyString() = default;

bool CMyString::IsNumber() const
{
    int digits = 0;
    int points = 0;
    int signs = 0;
    for (size_t i = 0; i < size(); ++i) {
        const char c = (*this)[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else if (c == '+' || c == '-') {
            if (i != 0)
                return false;
            ++signs;
        } else if (c != ',')
            return false;
    }
    // "-1,234.5" passes; "1.2.3" has two points and "+." no digit.
    return digits > 0 && points <= 1 && signs <= 1;
}
