import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// The payment screen: title bar with "TARVIK" and the app menu, the payment
// form as its body (the same in both orientations). Ctrl+Return validates
// and pays from anywhere on the screen; Escape is the system back action
// ("Back").
Page {
    id: page
    required property var screen

    background: Rectangle {
        color: Colors.light
        opacity: 0.8
    }

    header: ToolBar {
        background: Rectangle { color: Colors.primary }
        RowLayout {
            anchors.fill: parent
            BackArrow { id: backArrow; screen: page.screen }
            Label {
                horizontalAlignment: Text.AlignLeft // at the reading start in both directions
                Layout.fillWidth: true
                Layout.leftMargin: backArrow.visible ? 0 : 16
                //: Title of the payment screen: the product's name in capitals, usually kept as written.
                text: qsTr("TARVIK")
                color: Colors.light
                font.pixelSize: 32
                Accessible.name: text
            }
            AppMenuButton {
                menu: page.screen.menu
            }
        }
    }

    Shortcut {
        id: payShortcut
        sequence: "Ctrl+Return"
        enabled: page.screen.onTop
        autoRepeat: false
        onActivated: page.screen.form.validateAndPay()
    }

    PortraitView {
        anchors.fill: parent
        focus: true
        screen: page.screen
        form: page.screen.form
        payHint: payShortcut.nativeText
    }

    Connections {
        target: page.screen
        function onConfirmingNotPlacedChanged() {
            if (page.screen.confirmingNotPlaced) notPlacedQuestion.open(); else notPlacedQuestion.close()
        }
    }

    // "Not placed: sell again" for an order without an answer.
    Dialog {
        id: notPlacedQuestion
        objectName: "notPlacedQuestion"
        anchors.centerIn: parent
        modal: true
        title: qsTr("Sell this order again?")
        font.capitalization: Font.MixedCase
        background: PanelBackground {}
        standardButtons: Dialog.Ok | Dialog.Cancel
        closePolicy: Popup.CloseOnEscape
        focus: true
        onAccepted: page.screen.sellAgain()
        onRejected: page.screen.stay()
        // Closed any other way (Escape): the same as Cancel. Deferred, so an
        // OK handled in the same turn is seen first.
        onClosed: Qt.callLater(() => { if (page.screen) page.screen.stay() })

        Label {
            text: qsTr("If the backend has this order already, selling it again makes it twice. Do this only when you know it was not placed.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            width: Math.min(page.width - 64, 480)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
