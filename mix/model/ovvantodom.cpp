// The mix document model library: its core is linked in whole; the application object that the
// mix program creates by its ProgID registers here once it is built.
