import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// "Closed Shifts": the till's Zs, the latest first; Enter or a tap opens one.
Page {
    id: page
    required property ClosedShiftsPage screen

    header: TillTitleBar { screen: page.screen; title: qsTr("Closed Shifts") }

    BusyIndicator {
        anchors.centerIn: parent
        running: !page.screen.loaded
        visible: running
        Accessible.name: qsTr("Loading")
    }

    Label {
        objectName: "noClosedShifts"
        visible: page.screen.empty
        anchors.horizontalCenter: parent.horizontalCenter
        y: 24
        text: qsTr("No shift has been closed yet")
        font.pixelSize: 18
        Accessible.name: text
    }

    ListView {
        id: list
        objectName: "closedShiftList"
        anchors.fill: parent
        anchors.margins: 8
        visible: page.screen.loaded && !page.screen.empty
        model: page.screen.closes
        spacing: 8
        clip: true
        focus: true
        activeFocusOnTab: true
        keyNavigationEnabled: true
        ScrollBar.vertical: ScrollBar {}
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Closed Shifts")
        Keys.onReturnPressed: page.screen.openZ(list.currentIndex)
        Keys.onEnterPressed: page.screen.openZ(list.currentIndex)
        delegate: ItemDelegate {
            id: entry
            objectName: "closedShift"
            required property int index
            required property string name
            required property string closed
            required property string net
            required property string difference
            width: ListView.view.width
            highlighted: ListView.isCurrentItem && list.activeFocus
            Accessible.name: [name, closed, net, difference].join(", ")
            onClicked: page.screen.openZ(index)
            FocusRing { shown: entry.highlighted }
            contentItem: ColumnLayout {
                spacing: 2
                Label { text: entry.name; font.bold: true; font.pixelSize: 18; textFormat: Text.PlainText }
                Label { text: entry.closed; textFormat: Text.PlainText; color: Colors.dark }
                RowLayout {
                    spacing: 24
                    Label { text: entry.net; textFormat: Text.PlainText }
                    Label { text: entry.difference; textFormat: Text.PlainText }
                }
            }
        }
    }
}
