# The suite's layers, lowest first: a folder may include only folders of lower layers and
# itself. Folders named on one line sit side by side and do not include each other.
# testsupport holds what tests share and is included only by tests (tests/, fuzz/, bench/).
set(OV_LAYERS
  "testsupport"
  "platform"
  "numeric"
  "engine,shared"
  "model,controls"
  "bridge"
  "app,mix,tools,data"
  "bench,fuzz")
