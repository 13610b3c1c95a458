import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// The product search of the title bar: the screen narrows the grid as the
// cashier types; Escape or the clear button ends the search and gives the
// keyboard back to the screen ('done'); Enter or the down arrow also hands
// the keyboard back, keeping the search, so the arrows pick a tile; Ctrl+F
// starts it.
TextField {
    id: field
    required property POSPage screen
    // Whether Ctrl+F may start a search now.
    property bool findEnabled: true

    objectName: "searchField"
    placeholderText: qsTr("Search products")
    text: field.screen.searchText
    onTextEdited: field.screen.searchText = text
    selectByMouse: true
    // The text starts where lines start; the clear button sits at the end.
    horizontalAlignment: TextInput.AlignLeft
    readonly property real endPadding: clearButton.visible ? clearButton.width + 4 : 12
    leftPadding: field.mirrored ? endPadding : 12
    rightPadding: field.mirrored ? 12 : endPadding
    topPadding: 0
    bottomPadding: 0
    verticalAlignment: TextInput.AlignVCenter
    color: "black"
    placeholderTextColor: "#757575"
    Accessible.role: Accessible.EditableText
    Accessible.name: placeholderText

    // Wide enough for the whole placeholder, never cut.
    readonly property real hintWidth: hint.advanceWidth + 12 + 12 + 4
    TextMetrics {
        id: hint
        font: field.font
        text: field.placeholderText
    }

    // The search gives the keyboard back to the screen.
    signal done()

    function end() {
        field.screen.clearSearch()
        field.done()
    }

    Keys.onEscapePressed: field.end()
    Keys.onDownPressed: field.done()
    onAccepted: field.done()

    // Ctrl+F (the platform's Find key) starts a search from anywhere on the screen.
    Shortcut {
        id: findShortcut
        sequence: StandardKey.Find
        enabled: field.findEnabled
        onActivated: field.forceActiveFocus()
    }
    ToolTip.visible: hovered && !activeFocus
    //: %1 is the keyboard shortcut, as "Ctrl+F".
    ToolTip.text: qsTr("Search products (%1)").arg(findShortcut.nativeText)

    background: Rectangle {
        implicitHeight: 44
        radius: 8
        color: "white"
    }

    ToolButton {
        id: clearButton
        objectName: "clearSearch"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height
        width: height
        visible: field.text !== ""
        text: "\u2715"
        focusPolicy: Qt.NoFocus
        Accessible.name: qsTr("Clear search")
        ToolTip.visible: hovered
        ToolTip.text: qsTr("Clear search")
        contentItem: Label {
            text: clearButton.text
            color: Colors.primary
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        onClicked: field.end()
    }
}
