import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// The delivery company selector. 'companies' is a non-empty list of
// { id: int, name: string }. It shows the company whose id equals
// 'selectedId' (the first company when the id is 0, the hint "Please select
// delivery company" when no company has it) and emits 'changed(id)'.
ColumnLayout {
    id: root
    property var companies: []
    property int selectedId: 0

    signal changed(int id)

    spacing: 4

    Label {
        text: qsTr("Delivery Company")
        font.bold: true
        font.pixelSize: 16
        Accessible.ignored: true
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 64 + 16
        radius: 8
        border.width: 1
        border.color: Colors.primary

        ComboBox {
            id: combo
            anchors.fill: parent
            anchors.margins: 8
            model: root.companies
            textRole: "name"
            valueRole: "id"
            currentIndex: DropdownLogic.rowForCompany(root.companies.map(company => company.id), root.selectedId)
            displayText: currentIndex < 0 ? qsTr("Please select delivery company") : currentText
            onActivated: index => root.changed(root.companies[index].id)
            Accessible.name: qsTr("Delivery Company")
            popup.background: PanelBackground {}
            contentItem: SelectorText { control: combo }
            delegate: PlainItemDelegate {
                required property int index
                required property var modelData
                width: combo.width
                text: modelData.name
                highlighted: combo.highlightedIndex === index
            }
        }
    }
}
