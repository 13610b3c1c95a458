import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvik

// "X Report": the open shift's figures; "Print" prints them, "Closed
// Shifts" lists the closes.
Page {
    id: page
    required property XReportPage screen

    header: TillTitleBar {
        screen: page.screen
        title: qsTr("X Report")
        ToolButton {
            objectName: "closedShifts"
            text: qsTr("Closed Shifts")
            Accessible.name: text
            FocusRing { shown: parent.activeFocus }
            onClicked: page.screen.openClosedShifts()
        }
        ToolButton {
            objectName: "print"
            text: qsTr("Print")
            enabled: page.screen.loaded && !page.screen.noShift
            Accessible.name: text
            FocusRing { shown: parent.activeFocus }
            onClicked: page.screen.print()
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: !page.screen.loaded
        visible: running
        Accessible.name: qsTr("Loading")
    }

    ColumnLayout {
        anchors.fill: parent
        visible: page.screen.loaded
        spacing: 0
        Label {
            objectName: "noShift"
            visible: page.screen.noShift
            Layout.fillWidth: true
            Layout.margins: 24
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("No shift is open. The first sale opens one.")
            font.pixelSize: 18
            Accessible.name: text
        }
        Label {
            objectName: "waiting"
            visible: text !== ""
            Layout.fillWidth: true
            Layout.margins: 12
            text: page.screen.waitingText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Colors.danger
            font.bold: true
            Accessible.name: text
        }
        ReportView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            focus: true
            model: page.screen.rows
        }
    }
}
