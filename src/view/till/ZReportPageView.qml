import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvik

// One closed shift's Z; "Print" prints it again, marked as a copy.
Page {
    id: page
    required property ZReportPage screen

    header: TillTitleBar {
        screen: page.screen
        title: page.screen.title
        ToolButton {
            objectName: "print"
            text: qsTr("Print")
            enabled: page.screen.loaded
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

    ReportView {
        anchors.fill: parent
        visible: page.screen.loaded
        focus: true
        model: page.screen.rows
    }
}
