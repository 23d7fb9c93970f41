#pragma once
// Texts that go into fields of a fixed byte size (header lines, setup-file
// strings) are limited in UTF-8 bytes where they are typed, so an accented
// letter, which takes two bytes, counts twice.

class QLineEdit;

namespace qn {

// Refuses any edit of edit's text that would make it longer than maxBytes
// bytes of UTF-8 (typing, pasting, dropping); the text already there stays.
void LimitToBytes(QLineEdit* edit, int maxBytes);

}  // namespace qn
