#pragma once

#include "common/dialogservice.h"

#include <QObject>

// The file dialogs that forms place as components: set the properties, call Execute, read the
// chosen file. They are asked through the dialog service.
class TFileDialog : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Title READ title WRITE setTitle)
    Q_PROPERTY(QString Filter READ filter WRITE setFilter)
public:
    enum Option {
        ofOverwritePrompt = 1 << 0,
        ofAllowMultiSelect = 1 << 1,
        ofFileMustExist = 1 << 2,
        ofOldStyleDialog = 1 << 3, // no extra controls below the standard ones
    };

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    // "Description|*.a;*.b|Description|*.c"
    QString filter() const { return m_filter; }
    void setFilter(const QString& filter) { m_filter = filter; }
    int filterIndex() const { return m_filterIndex; } // 1-based
    void setFilterIndex(int index) { m_filterIndex = index; }
    QString defaultExt() const { return m_defaultExt; }
    void setDefaultExt(const QString& extension) { m_defaultExt = extension; }
    QString initialDir() const { return m_initialDir; }
    void setInitialDir(const QString& folder) { m_initialDir = folder; }
    // Before Execute the proposed name; after it the (first) chosen file.
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }
    QStringList files() const { return m_files; }
    int options() const { return m_options; }
    void setOptions(int options) { m_options = options; }
    bool showPlacesBar() const { return m_showPlacesBar; }
    void setShowPlacesBar(bool show) { m_showPlacesBar = show; }

    // True when the user chose a file.
    bool Execute();

signals:
    // The user chose another filter while the dialog is open (filterIndex says which); the
    // default extension set now applies to the name typed.
    void OnTypeChange();

protected:
    TFileDialog(FileDialogRequest::Kind kind, QObject* parent);
    virtual void completeRequest(FileDialogRequest& request);
    virtual void takeResult(const FileDialogResult& result);

private:
    FileDialogRequest::Kind m_kind;
    QString m_title;
    QString m_filter;
    int m_filterIndex = 1;
    QString m_defaultExt;
    QString m_initialDir;
    QString m_fileName;
    QStringList m_files;
    int m_options = 0;
    bool m_showPlacesBar = false;
};

class TOpenDialogEx : public TFileDialog
{
    Q_OBJECT
public:
    explicit TOpenDialogEx(QObject* parent = nullptr)
        : TFileDialog(FileDialogRequest::Kind::Open, parent)
    {
    }
};

class TSaveDialogEx : public TFileDialog
{
    Q_OBJECT
public:
    explicit TSaveDialogEx(QObject* parent = nullptr)
        : TFileDialog(FileDialogRequest::Kind::Save, parent)
    {
    }
};

// A file dialog with a button and an edit below the standard controls.
class TButtonEditDialog : public TFileDialog
{
    Q_OBJECT
    Q_PROPERTY(QString ButtonCaption READ buttonCaption WRITE setButtonCaption)
public:
    QString buttonCaption() const { return m_buttonEdit.buttonCaption; }
    void setButtonCaption(const QString& caption) { m_buttonEdit.buttonCaption = caption; }
    bool buttonEnabled() const { return m_buttonEdit.buttonEnabled; }
    void setButtonEnabled(bool enabled) { m_buttonEdit.buttonEnabled = enabled; }
    int buttonWidth() const { return m_buttonEdit.buttonWidth; }
    void setButtonWidth(int width) { m_buttonEdit.buttonWidth = width; }
    bool editVisible() const { return m_buttonEdit.editVisible; }
    void setEditVisible(bool visible) { m_buttonEdit.editVisible = visible; }
    // After Execute the edit's text as the user left it.
    QString editText() const { return m_buttonEdit.editText; }
    void setEditText(const QString& text) { m_buttonEdit.editText = text; }

signals:
    // The extra button was pressed while the dialog is open.
    void OnButtonClick();

protected:
    TButtonEditDialog(FileDialogRequest::Kind kind, QObject* parent);
    void completeRequest(FileDialogRequest& request) override;
    void takeResult(const FileDialogResult& result) override;

private:
    FileDialogRequest::ButtonEdit m_buttonEdit;
};

class TButtonEditOpenDialog : public TButtonEditDialog
{
    Q_OBJECT
public:
    explicit TButtonEditOpenDialog(QObject* parent = nullptr)
        : TButtonEditDialog(FileDialogRequest::Kind::Open, parent)
    {
    }
};

class TButtonEditSaveDialog : public TButtonEditDialog
{
    Q_OBJECT
public:
    explicit TButtonEditSaveDialog(QObject* parent = nullptr)
        : TButtonEditDialog(FileDialogRequest::Kind::Save, parent)
    {
    }
};
