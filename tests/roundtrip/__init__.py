"""Round trips: test images made here are exported through a module by the host
simulator, and the exported files compared with what independent readers (netpbm,
od, and the Radiance decoder here) make of the same images. `python3 -m roundtrip`
runs one case; test_readers holds the readers here to bytes written out by hand."""
