/*
 * Converts between list rows and the values a choice reports, by scans from the top that stop at
 * the first match and give -1 when there is none.
 */
#include "dropdownlogic.h"

int DropdownLogic::itemValue(const QStringList &items, int index)
{
    if (index < 0 || index >= items.size())
        return -1;
    // For the items A, B, A, index 2 gives 0.
    return int(items.indexOf(items.at(index)));
}

int DropdownLogic::rowForIndex(const QStringList &items, int selectedIndex)
{
    for (int row = 0; row < items.size(); ++row)
        if (itemValue(items, row) == selectedIndex)
            return row;
    return -1;
}

int DropdownLogic::rowForValue(const QVariantList &values, int selectedValue)
{
    for (int row = 0; row < values.size(); ++row)
        if (values.at(row).toInt() == selectedValue)
            return row;
    return -1;
}

int DropdownLogic::rowForCompany(const QVariantList &ids, int selectedId)
{
    if (selectedId == 0)
        return ids.isEmpty() ? -1 : 0;
    return rowForValue(ids, selectedId);
}
