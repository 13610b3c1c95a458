import QtQuick
import Tarvik

// The order went through: "Continue" shows a fresh selling screen.
OutcomeLayout {
    required property var screen
    heading: "Order Placed"
    subheading: "Thank for order in tarvik"
    icon: "\u2713"
    buttonText: "Continue"
    color: Colors.success
    onPressed: screen.continueSelling()
}
