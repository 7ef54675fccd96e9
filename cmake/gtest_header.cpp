// The source the test binaries' shared precompiled GoogleTest header is built with.
