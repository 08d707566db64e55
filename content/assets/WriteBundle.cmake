# A 65 KB stand-in for the downloaded content bundle.
string(REPEAT "core-content-bundle-0123456789abcdef-0123456789abcdef-0123456789\n" 1024 body)
file(WRITE ${OUT} "${body}")
