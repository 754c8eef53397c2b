/*
 * An empty value gives an empty Mid(0, 1), so the result is false and value is left unchanged.
 */
#include "tools/common/LeadingStar.h"

bool takeLeadingStar(CStringW& value)
{
    if (value.Mid(0, 1) != L"*")
        return false;
    value = value.Mid(1);
    return true;
}
