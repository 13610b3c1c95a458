import QtQuick

Image {
    width: 1280
    height: 800
    source: "qrc:/floor/tarvik.jpg"
    fillMode: Image.PreserveAspectCrop
}
