#pragma once

// The answer every drafting tool gives: 1 only when it drew something, 0 when it drew nothing
// or the user cancelled. A caller adopts the tool's element on 1 alone, so a tool that drew
// nothing never hands the definition's attributes to an element it did not make.
class DrawTally
{
public:
    // A bridge drawing call's result: 1 when the element was made.
    void count(int bridgeResult)
    {
        if (bridgeResult == 1)
            ++m_drawn;
    }
    int drawn() const { return m_drawn; }
    int result() const { return m_drawn > 0 ? 1 : 0; }

private:
    int m_drawn = 0;
};
