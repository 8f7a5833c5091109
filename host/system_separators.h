// The separator characters of the system's default locale.
#pragma once

namespace grox {

// *decimal and *thousands := the system default locale's decimal and thousands characters.
// A separator the locale does not give, or spells with more or fewer than one byte, leaves
// its character as it was.
void ReadSystemSeparators(char* decimal, char* thousands);

}  // namespace grox
