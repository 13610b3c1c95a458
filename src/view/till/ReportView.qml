import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// The rows of an X or Z report, or of a count: a label, a count and an
// amount, headings bold, totals bold, details indented. The list takes the
// keyboard (arrows, Page Up and Down scroll it).
ListView {
    id: list
    objectName: "reportRows"
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: true
    activeFocusOnTab: true
    currentIndex: -1
    ScrollBar.vertical: ScrollBar {}
    Accessible.role: Accessible.List
    //: Accessible name of the list of a report's rows.
    Accessible.name: qsTr("Report")
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_PageDown) { list.flick(0, -2000); event.accepted = true }
        else if (event.key === Qt.Key_PageUp) { list.flick(0, 2000); event.accepted = true }
    }
    FocusRing { shown: list.activeFocus }

    delegate: Item {
        id: row
        required property int index
        required property int kind
        required property string label
        required property string count
        required property string amount
        readonly property bool strong: kind === ReportRowModel.Title || kind === ReportRowModel.Heading
                                       || kind === ReportRowModel.Total
        width: list.width
        implicitHeight: line.implicitHeight + (kind === ReportRowModel.Heading ? 14 : 6)
        Accessible.role: Accessible.ListItem
        Accessible.name: [label, count, amount].filter(t => t !== "").join(" ")

        RowLayout {
            id: line
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: row.kind === ReportRowModel.Detail ? 32 : 16
            anchors.rightMargin: 16
            spacing: 8
            Label {
                Layout.fillWidth: true
                text: row.label
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: row.kind === ReportRowModel.Title ? Text.AlignHCenter : Text.AlignLeft
                font.pixelSize: row.kind === ReportRowModel.Title ? 22 : row.kind === ReportRowModel.Note ? 13 : 15
                font.bold: row.strong
                color: row.kind === ReportRowModel.Heading ? Colors.primary
                     : row.kind === ReportRowModel.Note ? Colors.dark : "black"
                Accessible.ignored: true
            }
            Label {
                visible: row.count !== ""
                Layout.preferredWidth: 56
                text: row.count
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignRight
                font.pixelSize: 15
                font.bold: row.strong
                Accessible.ignored: true
            }
            Label {
                visible: row.amount !== ""
                Layout.preferredWidth: 120
                text: row.amount
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignRight
                font.pixelSize: 15
                font.bold: row.strong
                color: row.amount.startsWith("-") ? Colors.danger : "black"
                Accessible.ignored: true
            }
        }
    }
}
