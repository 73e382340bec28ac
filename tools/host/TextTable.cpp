/*
 * addRow widens each column to the longest cell seen so far, and toString pads every cell to that
 * width plus two and trims each line's trailing spaces.
 */
#include "TextTable.h"

void TextTable::addRow (const juce::StringArray& cells)
{
    for (int column = 0; column < cells.size(); ++column)
    {
        if (column >= widths.size())
            widths.add (0);
        widths.set (column, std::max (widths[column], cells[column].length()));
    }

    rows.add (cells);
}

juce::String TextTable::toString() const
{
    juce::String text;

    for (const auto& row : rows)
    {
        juce::String line;
        for (int column = 0; column < row.size(); ++column)
            line << row[column].paddedRight (' ', widths[column] + 2);
        text << line.trimEnd() << "\n";
    }

    return text;
}
