<?xml version="1.0" encoding="UTF-8"?>
<!-- The details page of one reference. The viewer passes the reference's identifier and the
     resolved author and category lines as parameters (literal strings). Every value is
     written as text; a paragraph is left out when its value is blank. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns="http://www.w3.org/1999/xhtml">
  <xsl:output method="xml" encoding="UTF-8" omit-xml-declaration="yes" indent="no"/>

  <xsl:param name="miReferenceID"/>
  <xsl:param name="ms_Authors"/>
  <xsl:param name="ms_Categories"/>

  <xsl:template match="/">
    <html lang="en" xml:lang="en">
      <head>
        <meta http-equiv="Content-Type" content="text/html; charset=utf-8"/>
        <title>Reference Database</title>
      </head>
      <body style="font-family:Arial, helvetica, sans-serif; font-size:10pt; background-color:white; color:black;">
        <xsl:apply-templates select="ovrefdb/tbl_References/Record[string(ID) = $miReferenceID]"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="Record">
    <xsl:call-template name="paragraph">
      <xsl:with-param name="label" select="'Title:'"/>
      <xsl:with-param name="value" select="string(Title)"/>
    </xsl:call-template>
    <xsl:call-template name="paragraph">
      <xsl:with-param name="label" select="'Author(s):'"/>
      <xsl:with-param name="value" select="$ms_Authors"/>
    </xsl:call-template>
    <xsl:variable name="pubTypeId" select="string(PubTypeID)"/>
    <xsl:call-template name="paragraph">
      <xsl:with-param name="label"
                      select="concat(/ovrefdb/tbl_PubType/Record[string(ID) = $pubTypeId]/PubType, ':')"/>
      <xsl:with-param name="value" select="string(Publisher)"/>
    </xsl:call-template>
    <xsl:call-template name="paragraph">
      <xsl:with-param name="label" select="'Report ID:'"/>
      <xsl:with-param name="value" select="string(ReportID)"/>
    </xsl:call-template>
    <xsl:call-template name="paragraph">
      <xsl:with-param name="label" select="'Date:'"/>
      <xsl:with-param name="value" select="string(Date)"/>
    </xsl:call-template>
    <xsl:call-template name="paragraph">
      <xsl:with-param name="label" select="'Issue:'"/>
      <xsl:with-param name="value" select="string(Issue)"/>
    </xsl:call-template>
    <xsl:call-template name="paragraph">
      <xsl:with-param name="label" select="'Page(s):'"/>
      <xsl:with-param name="value" select="string(Pages)"/>
    </xsl:call-template>
    <xsl:call-template name="paragraph">
      <xsl:with-param name="label" select="'Keywords:'"/>
      <xsl:with-param name="value" select="string(Keywords)"/>
    </xsl:call-template>
    <xsl:call-template name="paragraph">
      <xsl:with-param name="label" select="'Categories:'"/>
      <xsl:with-param name="value" select="$ms_Categories"/>
    </xsl:call-template>
    <xsl:call-template name="paragraph">
      <xsl:with-param name="label" select="'Annotation:'"/>
      <xsl:with-param name="value" select="string(Annotation)"/>
    </xsl:call-template>
    <xsl:call-template name="paragraph">
      <xsl:with-param name="label" select="'Abstract:'"/>
      <xsl:with-param name="value" select="string(Abstract)"/>
    </xsl:call-template>
  </xsl:template>

  <!-- A bold label, a line break and the value, only for a value that is not blank. -->
  <xsl:template name="paragraph">
    <xsl:param name="label"/>
    <xsl:param name="value"/>
    <xsl:if test="normalize-space($value) != ''">
      <p><b><xsl:value-of select="$label"/></b><br/><xsl:value-of select="$value"/></p>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>
