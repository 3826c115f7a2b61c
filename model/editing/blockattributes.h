#pragma once

// Turns the attributes of block references into plain texts of the model space, in the
// AutoCAD family: one AutoLISP program asks the person whether all block references or the
// selected ones are processed (and, at the first invisible attribute, whether invisible ones
// are too), puts a text with the attribute's string, place and properties in place of each
// attribute that has a string, deletes the attribute and reports the counts. The CAD's
// settings come back at the end or on an error, and the run is one undo step. The program is
// sent and not waited for: 1 sent, 0 not sent, -100 on other kinds.
int ExplodeBlockAttributes();
