# filled in by the printer work
