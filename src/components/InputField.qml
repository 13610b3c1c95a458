import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// A labelled single-line text field in two variants.
//  - form field (default): label bold 24, a gap of 16, an outlined box with
//    corner radius 8 and a text keyboard; 'obscure' hides every character as
//    "•" (no copy or cut).
//  - payment field (payment: true): label bold 16, a numeric keyboard, a
//    1-unit primary border with corner radius 8 (4 while focused); 'editable'
//    false shows the text without allowing edits; 'confirmed(text)' is
//    emitted when the keyboard's action key (done / enter) is pressed.
// The screen owns the text: bind 'text' one way and read it back on change.
ColumnLayout {
    id: root

    property string label: ""
    property alias text: box.text
    property alias placeholder: box.placeholderText
    property bool obscure: false
    property bool payment: false
    property bool editable: true
    property bool numeric: payment
    readonly property alias field: box
    // Set on the field where the keyboard focus starts on its screen.
    property alias fieldFocus: box.focus

    signal confirmed(string text)

    spacing: payment ? 4 : 16

    Label {
        visible: root.label !== ""
        text: root.label
        font.bold: true
        font.pixelSize: root.payment ? 16 : 24
        Accessible.ignored: true
    }

    TextField {
        id: box
        Layout.fillWidth: true
        readOnly: !root.editable
        echoMode: root.obscure ? TextInput.Password : TextInput.Normal
        passwordCharacter: "•"
        inputMethodHints: root.obscure ? (Qt.ImhHiddenText | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData)
                                       : (root.numeric ? Qt.ImhFormattedNumbersOnly : Qt.ImhNone)
        selectByMouse: true
        // Typed and pre-filled text starts where the label does: at the
        // left, or at the right in a right-to-left language (an explicit
        // alignment is mirrored; the implicit one follows the keyboard).
        horizontalAlignment: TextInput.AlignLeft
        leftPadding: 12
        rightPadding: 12
        onAccepted: root.confirmed(text)

        Accessible.role: Accessible.EditableText
        Accessible.name: root.label !== "" ? root.label : placeholderText
        Accessible.passwordEdit: root.obscure
        // Hidden or shown, the field is named by its label (Qt Quick reads a
        // password field's name as empty) and never gives out hidden text.
        PasswordAccess { label: root.label !== "" ? root.label : box.placeholderText }

        background: Rectangle {
            implicitHeight: 48
            color: root.editable ? "white" : "#f7f7f7"
            radius: root.payment && box.activeFocus ? 4 : 8
            border.width: root.payment ? 1 : (box.activeFocus ? 2 : 1)
            border.color: root.payment || box.activeFocus ? Colors.primary : "#9e9e9e"
        }
    }
}
