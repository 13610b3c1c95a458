import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// The customer and driver lookup of a delivery order: the customer found by
// "Contact No:", the driver found by "Driver No:", and the buttons that open
// the customer and driver forms.
ColumnLayout {
    id: section
    required property var form
    spacing: 12

    InputField {
        Layout.fillWidth: true
        payment: true
        label: qsTr("Contact No:")
        text: section.form.contactText
        onTextChanged: section.form.contactText = text
    }
    ColumnLayout {
        visible: section.form.customerFound
        Label { textFormat: Text.PlainText; text: section.form.customerTitle; font.bold: true; Accessible.name: text }
        Label { textFormat: Text.PlainText; text: section.form.customerSubtitle; Accessible.name: text }
    }
    SolidButton {
        text: section.form.customerButtonText
        fill: Colors.dark
        onClicked: section.form.openCustomer()
    }

    InputField {
        Layout.fillWidth: true
        payment: true
        label: qsTr("Driver No:")
        text: section.form.driverText
        onTextChanged: section.form.driverText = text
    }
    Label {
        visible: section.form.driverFound
        text: section.form.driverTitle
        textFormat: Text.PlainText
        font.bold: true
        Accessible.name: text
    }
    SolidButton {
        text: section.form.driverButtonText
        fill: Colors.dark
        onClicked: section.form.openDriver()
    }
}
