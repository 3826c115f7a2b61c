#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QListWidget;
class QPushButton;

// "Lista obiektów": the objects an attribute links to, one handle a line, each shown in the
// CAD on request.
class TObjLinkEditorFrm : public QDialog
{
    Q_OBJECT
public:
    // `zoom` shows the element of a handle in the CAD.
    explicit TObjLinkEditorFrm(std::function<void(const QString&)> zoom, QWidget* parent = nullptr);

    void Load(const QString& handles);

    QListWidget* ListBox1;
    QPushButton* ButtonZoom;
    QPushButton* ButtonClose;

private:
    std::function<void(const QString&)> m_zoom;
};
