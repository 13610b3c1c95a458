import QtQuick
import Tarvik

// The start screen: the splash image scaled to fill the window.
Item {
    required property Screen screen

    Image {
        anchors.fill: parent
        source: "qrc:/Tarvik/assets/splash/tarvik.jpg"
        fillMode: Image.PreserveAspectCrop
        Accessible.role: Accessible.Graphic
        //: Accessible name of the start picture: the product's name, usually kept as written.
        Accessible.name: qsTr("Tarvik")
    }
}
