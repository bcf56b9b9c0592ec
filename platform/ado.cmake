# filled in by the ado work
