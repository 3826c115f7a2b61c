#pragma once

class ExchangeHost;

// The main window's "Kreślenie" tab is out of reach while an import draws, and back however
// the import ends.
class HiddenDrawingTab
{
public:
    explicit HiddenDrawingTab(ExchangeHost& frm);
    ~HiddenDrawingTab();
    HiddenDrawingTab(const HiddenDrawingTab&) = delete;
    HiddenDrawingTab& operator=(const HiddenDrawingTab&) = delete;

private:
    void setVisible(bool visible);

    ExchangeHost& m_frm;
};
