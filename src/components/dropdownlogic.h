// Which item a selector shows and which value a choice reports, for the
// drop-down elements (DropDown, CustomDropdown, DynamicDropdown).
#pragma once
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class DropdownLogic : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit DropdownLogic(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // CustomDropdown: an item's value is the first position of its text.
    Q_INVOKABLE static int itemValue(const QStringList &items, int index);
    // CustomDropdown: the row to show for the selected index (-1: none).
    Q_INVOKABLE static int rowForIndex(const QStringList &items, int selectedIndex);
    // DropDown: the row whose value equals the selected value (-1: none).
    Q_INVOKABLE static int rowForValue(const QVariantList &values, int selectedValue);
    // DynamicDropdown: the row of the selected company id; 0 selects the
    // first company; -1 when no company has the id (the hint shows).
    Q_INVOKABLE static int rowForCompany(const QVariantList &ids, int selectedId);
};
